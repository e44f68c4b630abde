; A firmware for the first MSX that makes the two-sided disc in drive A a 720 KB disc of MSX-DOS: it
; formats every cylinder on both sides, with sectors of E5h, then writes the boot sector and the two FATs.
; It stops at 30h.

CYLINDERS equ 80
FILLER    equ 0E5h

        org 0
        di
        jp boot
        db 0BFh, 1Bh, 98h, 98h

        org 30h
stop:   jr stop

        org 40h
boot:   ld a,0C8h               ; the disc interface in the second page, RAM in the last
        out (0A8h),a
        ld sp,0F000h
        ld a,80h                ; drive A, motor on
        ld (DRIVE),a
        call restore

        ld d,0                  ; the cylinder
cylinder: ld a,d
        call seek
        ld e,0                  ; the side
side:   ld a,e
        ld (SIDE),a
        ld c,FILLER
        call format
        inc e
        bit 1,e
        jr z,side
        inc d
        ld a,d
        cp CYLINDERS
        jr nz,cylinder

        xor a
        ld (SIDE),a
        call seek
        ld a,1
        ld hl,boot_sector
        ld b,boot_end - boot_sector
        call put
        ld a,2
        call put_fat
        ld a,5
        call put_fat
        jp stop

; Writes sector A of the selected side: B bytes from HL, then zeros.
put:    ld (SECTOR),a
        ld a,0A0h               ; write sector
        ld (COMMAND),a
        call send
zeros:  ld c,0
        jp fill

; Writes sector A full of zeros.
put_zeros: ld (SECTOR),a
        ld a,0A0h
        ld (COMMAND),a
        jr zeros

; Writes an empty FAT of three sectors from sector A.
put_fat: push af
        ld hl,fat_start
        ld b,fat_end - fat_start
        call put
        pop af
        inc a
        push af
        call put_zeros
        pop af
        inc a
        jr put_zeros

boot_sector:
        db 0EBh,0FEh,90h        ; a PC loops here for ever
        db "FORMATTD"
        dw 512                  ; bytes a sector
        db 2                    ; sectors a cluster
        dw 1                    ; sectors before the FATs
        db 2                    ; FATs
        dw 112                  ; entries of the directory
        dw 1440                 ; sectors
        db 0F9h                 ; the kind of disc
        dw 3                    ; sectors a FAT
        dw 9                    ; sectors a track
        dw 2                    ; sides
        dw 0                    ; hidden sectors
        db 0D0h,0C9h            ; an MSX calls this: RET NC; RET
boot_end:

fat_start: db 0F9h,0FFh,0FFh
fat_end:

        include "wd1793.inc"
