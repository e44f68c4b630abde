; A firmware that stands in for BASIC's prompt. Once RETURN is pressed it keeps a copy of the line editor's
; buffer, reads the first sector of a data disc through the controller's ports, and stops.

LINE    equ $AC8A
COPY    equ $8000
SECTOR  equ $9000
FDC     equ $FB7E

SEND    macro port, value
        ld bc,port+value
        out (c),c
        endm

        org 0
        SEND $7F00,$89
        SEND $F700,$82
        SEND $F400,14           ; the AY's register for the keyboard
        SEND $F600,$C0
        SEND $F700,$92
        SEND $F600,$42          ; the row of RETURN
        ld b,$F4
no_key: in a,(c)
        and 4
        jr nz,no_key
        ld hl,LINE
        ld de,COPY
        ld bc,32
        ldir

        ld bc,$FA7E             ; the motor
        ld a,1
        out (c),a
        ld bc,FDC
        ld hl,read_data
        ld e,9
command:
        call ready
        inc c
        ld a,(hl)
        out (c),a
        dec c
        inc hl
        dec e
        jr nz,command

        ld hl,SECTOR
data:   in a,(c)
        jp p,data
        and $20
        jr z,done
        inc c
        in a,(c)
        dec c
        ld (hl),a
        inc hl
        jr data

done:   jr $

ready:  in a,(c)
        jp p,ready
        ret

read_data:
        db $46,0, 0,0,$C1,2, $C1,$2A,$FF
