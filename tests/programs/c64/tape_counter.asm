; Runs the cassette motor and counts the pulses that reach CIA 1's FLAG input.

        !source "c64.inc"
pulses  = $10

        * = $c000
        +set_word pulses, 0
        +set $01, $05
wait    lda cia1 + interrupts
        and #$10
        beq wait
        inc pulses
        bne wait
        inc pulses + 1
        bne wait
