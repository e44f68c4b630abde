; Firmware for the TR-DOS interface that writes as the real one does. When BASIC calls it, it gives the
; controller a WRITE TRACK and no data, as before each of its commands, and counts its polls of the system
; port until the command ends. Then it reads the system sector to 8100h, writes the bytes 0 to 255 to
; sector 3 on side 1 of cylinder 2 at about the disc's own pace, and finds out as FORMAT does whether the
; drive has a second side: it formats cylinder 0 on side 1 with track number 1 in its ids and sectors of
; AAh, then on side 0 with track number 0 and sectors of E5h, and reads an id on side 1. It leaves what it
; found at 8000h and stops in RAM.

COMMAND equ 1Fh
SECTOR  equ 5Fh
DATA    equ 7Fh
SYSTEM  equ 0FFh

SIDE_0  equ 3Ch                 ; drive A, not reset
SIDE_1  equ 2Ch

POLLS   equ 8000h               ; two bytes
LOST    equ 8002h               ; the status after the write that had no data
READ    equ 8003h               ; and after the others
WRITTEN equ 8004h
FORMAT1 equ 8005h
FORMAT0 equ 8006h
ADDRESS equ 8008h               ; the id read on side 1
STOP    equ 8080h
ID      equ 8090h               ; the id that formatting writes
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
        out (SECTOR),a
        ld a,0A0h               ; write sector
        out (COMMAND),a
        ld c,DATA
        ld e,0
write:  in a,(SYSTEM)           ; 104 T-states a byte
        rla
        jr c,written
        out (c),e
        inc e
        ld b,4
        djnz $
        jr write
written: in a,(COMMAND)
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
        ld a,0C0h               ; read address
        out (COMMAND),a
        ld hl,ADDRESS
        call receive

        ld hl,0FE18h            ; JR $
        ld (STOP),hl
        jp STOP

; Moves the head to the cylinder in A.
seek:   out (DATA),a
        ld a,10h
        out (COMMAND),a
        ret

; Takes the transfer's bytes to HL, and gives the status in A.
receive: ld c,DATA
next:   in a,(SYSTEM)
        rla
        jr c,status
        ini
        jr next
status: in a,(COMMAND)
        ret

; Formats the selected side of the cylinder under the head, with track number D and side E in the ids
; and the byte in C in the sectors, and gives the status in A.
format: ld hl,ID
        ld (hl),d
        inc hl
        ld (hl),e
        inc hl
        ld (hl),1               ; sector 1
        inc hl
        ld (hl),1               ; of 256 bytes
        ld a,0F0h               ; write track
        out (COMMAND),a
        ld hl,gap
        ld b,id_mark - gap
        call send
        ld hl,ID
        ld b,4
        call send
        ld hl,id_end
        ld b,data_mark - id_end
        call send
fill:   in a,(SYSTEM)
        rla
        jr c,status
        ld a,c
        out (DATA),a
        jr fill

; Sends B bytes from HL, or fewer if the command ends.
send:   in a,(SYSTEM)
        rla
        ret c
        ld a,(hl)
        out (DATA),a
        inc hl
        djnz send
        ret

gap:    ds 10,4Eh
        ds 12,0
        db 0F5h,0F5h,0F5h,0FEh  ; F5 writes a mark's sync byte, FE the id's mark
id_mark:
id_end: db 0F7h                 ; the id's check bytes
        ds 22,4Eh
        ds 12,0
        db 0F5h,0F5h,0F5h,0FBh  ; the data's mark
data_mark:

        org 3FFFh
        db 0
