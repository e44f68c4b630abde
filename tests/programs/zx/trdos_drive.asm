; Firmware for the TR-DOS interface that starts drive A and measures it as the real one does, then saves
; a sector. The sector register holds the byte at 3FF0h, left from before: the real firmware does not
; set it for these commands. It loads the head with RESTORE and waits for an index pulse to see that a
; disc turns; when none comes it stops there. It reads an id after a seek to track 2. Then it finds out
; how far the head goes: after SEEK 32, SEEK 1 and SEEK 0 it seeks to 50 and back to 2, waits for about
; 93 ms and reads TRACK 0, which a 40-track drive shows there. Last it writes the bytes 0 to 255 to
; sector 5 on side 0 of track 20. It leaves what it found at 8000h and stops in RAM.

INDEX   equ 8000h               ; 1 when the index pulse came
ADDRESS equ 8008h               ; the id read at start-up
SEEK1   equ 8010h               ; the statuses after SEEK 1,
SEEK0   equ 8011h               ; after SEEK 0,
SEEK2   equ 8012h               ; and after SEEK 2 and the wait
WRITTEN equ 8013h
STOP    equ 8080h

POLLS   equ 0                   ; for the index pulse: 65536 of 51 T-states, nearly a second
WAIT    equ 12600               ; turns of 26 T-states

        org 0
        di                      ; a firmware does not start with 0

        org 3D03h               ; USR 15619
        di
        ld sp,0C000h
        call restore
        xor a
        ld (INDEX),a
        ld de,POLLS
index:  in a,(COMMAND)
        and 2
        jr nz,turns
        dec de
        ld a,d
        or e
        jr nz,index
        jp stop                 ; no disc
turns:  ld a,1
        ld (INDEX),a

        ld a,2
        call seek
        ld hl,ADDRESS
        call read_id

        ld a,32
        call seek
        ld a,1
        call seek
        in a,(COMMAND)
        ld (SEEK1),a
        xor a
        call seek
        in a,(COMMAND)
        ld (SEEK0),a
        ld a,50
        call seek
        ld a,2
        call seek
        ld bc,WAIT
wait:   dec bc
        ld a,b
        or c
        jr nz,wait
        in a,(COMMAND)
        ld (SEEK2),a

        ld a,20
        call seek
        ld a,5
        call write
        ld (WRITTEN),a
        jp stop

        include "trdos.inc"

        org SECTOR_BEFORE
        db 0

        org 3FFFh
        db 0
