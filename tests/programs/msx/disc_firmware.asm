; A firmware for the first MSX that drives the disc interface by itself. It reads sector 3 on side 1 of
; cylinder 2 in drive A, swaps the case of its letters and writes it back.

BUFFER   equ 0C000h

        org 0
        di
        jp boot
        db 0BFh, 1Bh, 98h, 98h

        org 40h
boot:   ld a,0C8h               ; the disc interface in the second page, RAM in the last
        out (0A8h),a
        ld sp,0F000h
        ld a,80h                ; drive A, motor on
        ld (DRIVE),a
        ld a,1
        ld (SIDE),a
        ld a,2
        call seek
        ld a,3
        ld (SECTOR),a

        ld a,80h                ; read sector
        ld (COMMAND),a
        ld hl,BUFFER
read:   ld a,(REQUESTS)
        add a,a                 ; the command's end to carry, a byte that is due to sign
        jr c,change
        jp p,read
        ld a,(DATA)
        ld (hl),a
        inc hl
        jr read

change: ld a,0A0h               ; write sector
        ld (COMMAND),a
        ld hl,BUFFER
write:  ld a,(REQUESTS)
        add a,a
stop:   jr c,stop
        jp p,write
        ld a,(hl)
        xor 20h
        ld (DATA),a
        inc hl
        jr write

        include "wd1793.inc"
