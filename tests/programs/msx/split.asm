; An MSX2 firmware that splits the screen: the frame interrupt makes the backdrop colour 4, and the line
; interrupt at the end of line 99 makes it colour 8.

CONTROL equ $99

        org 0
        di
        jp start
        db $BF,$1B,$98,$98

        org $0038
        in a,(CONTROL)          ; S#1
        rra
        ld hl,lower
        ld b,upper-lower
        jr c,change
        ld hl,acknowledge
        ld b,2
        otir
        in a,(CONTROL)          ; S#0
        ld hl,upper
        ld b,acknowledge-upper
change  otir
        jr idle                 ; there is no stack to return by

start   ld hl,screen
        ld bc,CONTROL+(lower-screen)*256
        otir
        im 1
idle    ei
        halt

; Pairs of a value and its register.
screen  db 99,$80+19, 1,$80+15, $16,$80+0, $60,$80+1
lower   db 8,$80+7
upper   db 4,$80+7, 1,$80+15
acknowledge
        db 0,$80+15
