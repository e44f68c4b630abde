; A routine to run from RAM that reads sector 1 on side 0 of track 20 in drive A through the disc
; interface's registers: RESTORE, SEEK 20 and READ SECTOR. It leaves the sector at 0D000h with the read's
; status behind it, and stops.

BUFFER  equ 0D000h

        org 0C000h
        jp read
stop:   jr stop                 ; 0C003h

read:   ld a,80h                ; drive A, motor on
        ld (DRIVE),a
        xor a
        ld (SIDE),a
        call restore
        ld a,20
        call seek
        ld a,1
        ld (SECTOR),a
        ld a,80h                ; read sector
        ld (COMMAND),a
        ld hl,BUFFER
        call receive
        ld (hl),a
        jr stop

        include "wd1793.inc"
