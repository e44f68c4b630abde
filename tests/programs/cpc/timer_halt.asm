; Waits in a HALT, with interrupts off, for the PlayCity's timer to run out 100 lines later, again and
; again. Results: the non-maskable interrupts taken, and the HALTs passed.
        include "chips.inc"

TIMER   equ $F881

main:   di
wait:   SEND TIMER,%00100111    ; count lines; the count follows
        SEND TIMER,100
        halt
        ld hl,RESULTS+1
        inc (hl)
        jr wait

interrupt:
        ei
        ret

        END_ROM 2
