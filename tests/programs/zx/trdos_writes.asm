; Firmware for the TR-DOS interface that writes as the real one does. When BASIC calls it, it gives the
; controller a WRITE TRACK and no data, as before each of its commands, and counts its polls of the system
; port until the command ends. Then it reads the system sector to 8100h, writes the bytes 0 to 255 to
; sector 3 on side 1 of cylinder 2 at about the disc's own pace, and finds out as FORMAT does whether the
; drive has a second side: it formats cylinder 0 on side 1 with track number 1 in its ids and sectors of
; AAh, then on side 0 with track number 0 and sectors of E5h, and reads an id on side 1. It leaves what it
; found at 8000h and stops in RAM.

POLLS   equ 8000h               ; two bytes
LOST    equ 8002h               ; the status after the write that had no data
READ    equ 8003h               ; and after the others
WRITTEN equ 8004h
FORMAT1 equ 8005h
FORMAT0 equ 8006h
ADDRESS equ 8008h               ; the id read on side 1
STOP    equ 8080h
BUFFER  equ 8100h

FILLER  equ 0E5h                ; of the sectors that formatting lays down
FILLER1 equ 0AAh                ; and that the first pass, on side 1, lays down

        org 0
        di                      ; a firmware does not start with 0

        org 3D03h               ; USR 15619
        di
        ld a,SIDE_0
        out (SYSTEM),a
        xor a                   ; restore
        out (COMMAND),a
        call finish

        ld a,0F8h               ; write track, as before SAVE
        out (COMMAND),a
        ld hl,0
poll:   inc hl                  ; 33 T-states a poll
        in a,(SYSTEM)
        rla
        jr nc,poll
        ld (POLLS),hl
        in a,(COMMAND)
        ld (LOST),a

        ld a,9
        out (SECTOR),a
        ld a,80h                ; read sector
        out (COMMAND),a
        ld hl,BUFFER
        call receive
        ld (READ),a

        ld a,SIDE_1
        out (SYSTEM),a
        ld a,2
        call seek
        ld a,3
        call write
        ld (WRITTEN),a

        xor a
        call seek
        ld de,0101h             ; track 1, side 1
        ld c,FILLER1
        call format
        ld (FORMAT1),a
        ld a,SIDE_0
        out (SYSTEM),a
        ld de,0000h
        ld c,FILLER
        call format
        ld (FORMAT0),a
        ld a,SIDE_1
        out (SYSTEM),a
        ld hl,ADDRESS
        call read_id

        jp stop

        include "trdos.inc"

        org 3FFFh
        db 0
