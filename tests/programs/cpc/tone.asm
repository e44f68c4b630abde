; Plays period 142 on the AY's channel A.
        include "chips.inc"

main:   AY 0,142
        AY 1,0
        AY 7,%00111110
        AY 8,15
interrupt:
        jr interrupt

        END_ROM 2
