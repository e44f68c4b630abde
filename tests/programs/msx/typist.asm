; A firmware that only takes keys, at the address where the makers' own wait for one. It keeps what it
; is given from TYPED on.

TYPED   equ $C000
IDLE    equ $FD9F       ; the hook that the wait calls
SLOTS   equ $A8

        org 0
        di
        jp start
        db $BF,$1B,$98,$98

        org $0100
start   ld a,%11000000  ; RAM in the last page
        out (SLOTS),a
        ld a,%10000000
        ld ($FFFF),a
        ld sp,$F000
        ld a,$C9
        ld (IDLE),a

        ld de,TYPED
next    call get_key
        ld (de),a
        inc de
        jr next

        org $10CB
get_key push hl
        call IDLE
        pop hl
        jr get_key
