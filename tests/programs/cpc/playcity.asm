; Plays period 142 on channel A of the PlayCity's first chip, and has its timer run out once a frame,
; 100 lines after VSYNC. Result: the non-maskable interrupts taken.
        include "chips.inc"

TIMER   equ $F881

CARD    macro register, value
        SEND $F984,register
        SEND $F884,value
        endm

main:   CARD 0,142
        CARD 7,%00111110
        CARD 8,15
interrupt:
        call wait_vsync
        SEND TIMER,%00100111    ; count lines; the count follows
        SEND TIMER,100
        jr interrupt

        END_ROM 2
