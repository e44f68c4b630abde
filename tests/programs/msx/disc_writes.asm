; A firmware for the first MSX that writes to the disc in drive A as the TR-DOS firmware of the Spectrum
; does. It gives the controller a WRITE TRACK and no data and counts its polls of the requests until the
; command ends. Then it reads sector 9 of cylinder 0 to C100h, writes the bytes 0 to 255 twice to sector 3
; on side 1 of cylinder 2 at about the disc's own pace, and finds out whether the drive has a second side:
; it formats cylinder 0 on side 1 with track number 1 in its ids and sectors of AAh, then on side 0 with
; track number 0 and sectors of E5h, and reads an id on side 1. It leaves what it found at C000h and stops
; at 30h.

POLLS   equ 0C000h              ; two bytes
LOST    equ 0C002h              ; the status after the write that had no data
READ    equ 0C003h              ; and after the others
WRITTEN equ 0C004h
FORMAT1 equ 0C005h
FORMAT0 equ 0C006h
ADDRESS equ 0C008h              ; the id read on side 1
BUFFER  equ 0C100h

FILLER  equ 0E5h                ; of the sectors that formatting lays down
FILLER1 equ 0AAh                ; and that the first pass, on side 1, lays down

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
        xor a
        ld (SIDE),a
        call restore

        ld a,0F8h               ; write track
        ld (COMMAND),a
        ld hl,0
poll:   inc hl                  ; 39 T-states a poll
        ld a,(REQUESTS)
        rla
        jr nc,poll
        ld (POLLS),hl
        ld a,(COMMAND)
        ld (LOST),a

        ld a,9
        ld (SECTOR),a
        ld a,80h                ; read sector
        ld (COMMAND),a
        ld hl,BUFFER
        call receive
        ld (READ),a

        ld a,1
        ld (SIDE),a
        ld a,2
        call seek
        ld a,3
        ld (SECTOR),a
        ld a,0A0h               ; write sector
        ld (COMMAND),a
        ld e,0
write:  ld a,(REQUESTS)         ; 106 T-states a byte, a little faster than the disc
        add a,a
        jr c,written
        jp p,write
        ld a,e
        ld (DATA),a
        inc e
        ld b,2
        djnz $
        jr write
written: ld a,(COMMAND)
        ld (WRITTEN),a

        xor a
        call seek
        ld de,0101h             ; track 1, side 1
        ld c,FILLER1
        call format
        ld (FORMAT1),a
        xor a
        ld (SIDE),a
        ld de,0000h
        ld c,FILLER
        call format
        ld (FORMAT0),a
        ld a,1
        ld (SIDE),a
        ld a,0C0h               ; read address
        ld (COMMAND),a
        ld hl,ADDRESS
        call receive
        jp stop

        include "wd1793.inc"
