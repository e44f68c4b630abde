; Changes the border and the mode at every interrupt, over a screen full of one byte.
; Result: the interrupts taken.
        include "chips.inc"

main:   FILL $C000,$4000,%11001001
        ld de,0                 ; the band, which is 0 during VSYNC
        ei
idle:   halt
        ld hl,RESULTS
        inc (hl)
        jr idle

interrupt:
        inc e
        ld b,$F5
        in a,(c)
        rra
        jr nc,next_band
        ld e,d
next_band:
        ld hl,borders
        add hl,de
        ld bc,GATE+BORDER
        out (c),c
        ld a,(hl)
        out (c),a
        ld a,e
        and 3
        or MODE
        out (c),a
        ei
        ret

; Red, green, blue, yellow, magenta and cyan.
borders:
        db $4C,$52,$55,$4A,$4D,$53

        END_ROM 2
