; Firmware for the TR-DOS interface that formats the disc in drive A as the real one does. The sector
; register holds the byte at 3FF0h, left from before: the real firmware does not set it. After RESTORE
; it finds out whether the drive has a second side: it formats cylinder 0 on side 1 with track number 1
; in its ids, then on side 0 with track number 0, and reads an id on side 1, where a second side shows
; track 1. Then it formats all 80 cylinders, on both sides when it found two, each track with its
; cylinder's number in the ids and filled with its logical number: the cylinder, times two and plus the
; side on a disc of two sides. Last it writes the bytes 0 to 255 to sector 7 of logical track 37. It
; leaves what it found at 8000h and stops in RAM.

SIDES    equ 8000h              ; 1 or 2
ADDRESS  equ 8008h              ; the id read on side 1
WRITTEN  equ 8010h
CYLINDER equ 8011h
STOP     equ 8080h

CYLINDERS equ 80
FILLER   equ 0E5h               ; of the sectors that the side test lays down
WRITTEN_TRACK equ 37

        org 0
        di                      ; a firmware does not start with 0

        org 3D03h               ; USR 15619
        di
        ld sp,0C000h
        call restore

        ld a,SIDE_1
        out (SYSTEM),a
        ld de,0101h             ; track 1, side 1
        ld c,FILLER
        call format
        ld a,SIDE_0
        out (SYSTEM),a
        ld de,0000h
        call format
        ld a,SIDE_1
        out (SYSTEM),a
        ld hl,ADDRESS
        call read_id
        ld a,(ADDRESS)
        inc a
        ld (SIDES),a

        xor a
        ld (CYLINDER),a
cylinder: call seek
        ld a,SIDE_0
        out (SYSTEM),a
        ld a,(CYLINDER)
        ld d,a
        ld e,0
        call logical
        call format
        ld a,(SIDES)
        dec a
        jr z,formatted
        ld a,SIDE_1
        out (SYSTEM),a
        ld e,1
        call logical
        inc c
        call format
formatted: ld a,(CYLINDER)
        inc a
        ld (CYLINDER),a
        cp CYLINDERS
        jr nz,cylinder

        ld a,(SIDES)
        dec a
        ld a,SIDE_0
        ld b,WRITTEN_TRACK
        jr z,one_side
        srl b                   ; the cylinder
        ld a,SIDE_1             ; of an odd track
one_side: out (SYSTEM),a
        ld a,b
        call seek
        ld a,7
        call write
        ld (WRITTEN),a
        jp stop

; The logical number of side 0 of the cylinder, in C.
logical: ld a,(SIDES)
        ld b,a
        xor a
times:  add a,d
        djnz times
        ld c,a
        ret

        include "trdos.inc"

        org SECTOR_BEFORE
        db 0

        org 3FFFh
        db 0
