; Firmware for the TR-DOS interface that reads a whole cylinder of drive A where TR-DOS looks for a track,
; and may write to it. The sector register holds the byte at 3FF0h, left from before: the real firmware
; does not set it for READ ADDRESS. After RESTORE it seeks the head position at 3FF1h and then sets the
; track register to the track at 3FF2h, as the real one does to reach a track of a 40-track disc in an
; 80-track drive: at twice the track's number. On side 0 and then on side 1 it reads an id and sectors 1
; to 16. When 3FF3h is not 0 it writes the bytes 0 to 255 to sector 5 on side 0. It leaves what it found
; at 8000h and A000h and stops in RAM.

IDS     equ 8000h               ; side 0's, and 8 bytes on, side 1's
READS   equ 8010h               ; the statuses of a side's reads, ORed together, for side 0 and side 1
WRITTEN equ 8012h
STOP    equ 8080h
SECTORS equ 0A000h              ; side 0's, then side 1's

POSITION equ 3FF1h
TRACK_GIVEN equ 3FF2h
WRITES  equ 3FF3h

SIDE_SIZE equ 1000h

        org 0
        di                      ; a firmware does not start with 0

        org 3D03h               ; USR 15619
        di
        ld sp,0A000h
        call restore
        ld a,(POSITION)
        call seek
        ld a,(TRACK_GIVEN)
        out (TRACK),a

        ld hl,IDS
        call read_id
        ld hl,SECTORS
        call read_side
        ld (READS),a
        ld a,SIDE_1
        out (SYSTEM),a
        ld hl,IDS+8
        call read_id
        ld hl,SECTORS+SIDE_SIZE
        call read_side
        ld (READS+1),a

        ld a,SIDE_0
        out (SYSTEM),a
        ld a,(WRITES)
        ld (WRITTEN),a
        or a
        jp z,stop
        ld a,5
        call write
        ld (WRITTEN),a
        jp stop

; Reads sectors 1 to 16 of the selected side to HL, and gives their statuses ORed together in A.
read_side: ld de,0001h          ; D the statuses, E the sector
read_sector: ld a,e
        out (SECTOR),a
        ld a,80h                ; read sector
        out (COMMAND),a
        call receive
        or d
        ld d,a
        inc e
        ld a,e
        cp 17
        jr nz,read_sector
        ld a,d
        ret

        include "trdos.inc"

        org SECTOR_BEFORE
        db 0
        db 0,0,0                ; the position, the track and whether to write

        org 3FFFh
        db 0
