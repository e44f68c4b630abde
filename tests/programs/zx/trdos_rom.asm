; Firmware for the TR-DOS interface. When BASIC calls it, it reads the first sector of the catalogue
; to 8000h, writes the bytes 0 to 255 to sector 3 on side 1 of cylinder 2, leaves the status of that
; at 8100h and stops in RAM.

COMMAND equ 1Fh
SECTOR  equ 5Fh
DATA    equ 7Fh
SYSTEM  equ 0FFh

        org 0
        di                      ; a firmware does not start with 0

        org 3D03h               ; USR 15619
        di
        ld a,3Ch                ; drive A, side 0
        out (SYSTEM),a
        xor a                   ; restore
        out (COMMAND),a
restored: in a,(SYSTEM)         ; until the command ends
        rla
        jr nc,restored
        ld a,1
        out (SECTOR),a
        ld a,80h                ; read sector
        out (COMMAND),a
        ld hl,8000h
        ld c,DATA
read:   in a,(SYSTEM)            ; each byte when it is due
        add a,a                 ; the command's end to carry, a byte that is due to sign
        jr c,seek
        jp p,read
        ini
        jr read

seek:   ld a,2Ch                ; drive A, side 1
        out (SYSTEM),a
        ld a,2
        out (DATA),a
        ld a,10h                ; seek
        out (COMMAND),a
sought: in a,(SYSTEM)
        rla
        jr nc,sought
        ld a,3
        out (SECTOR),a
        ld a,0A0h               ; write sector
        out (COMMAND),a
        ld e,0
write:  in a,(SYSTEM)
        add a,a
        jr c,done
        jp p,write
        out (c),e
        inc e
        jr write

done:   in a,(COMMAND)
        ld (8100h),a
        ld hl,0FE18h            ; JR $
        ld (8101h),hl
        jp 8101h

        org 3FFFh
        db 0
