; An MSX2 firmware that has the command engine paint the whole screen, slowly and with XOR, so that a dot
; painted twice or never would show. When that is done the border takes a colour that has been waiting
; in the last segment of a mapper of 512 KB.

SLOTS   equ $A8
CONTROL equ $99
INDIRECT equ $9B
PAGE2   equ $FE
BORDER  equ %11100000   ; green, in GRAPHIC 7

        org 0
        di
        jp start
        db $BF,$1B,$98,$98

        org $0100
start   ld a,%11110000  ; RAM in the upper pages
        out (SLOTS),a
        ld a,%10100000
        ld ($FFFF),a
        ld a,31
        out (PAGE2),a
        ld a,BORDER
        ld ($8000),a

        ld hl,screen
        ld bc,256*(command-screen)+CONTROL
        otir
        ld bc,256*(command_end-command)+INDIRECT
        otir

busy    in a,(CONTROL)
        rra
        jr c,busy

        ld a,($8000)
        out (CONTROL),a
        ld a,$80+7
        out (CONTROL),a
        jr $

; Pairs of a value and its register.
screen  db $0E,$80+0, $40,$80+1, $1F,$80+2, $02,$80+8   ; GRAPHIC 7 without sprites
        db 2,$80+15, 36,$80+17                          ; read S#2, and write from R#36 on
command dw 0,0,256,192
        db %00011100,0,$83                              ; red, LMMV with XOR
command_end
