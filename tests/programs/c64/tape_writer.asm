; Writes 10000 pulses to the cassette: 640 and 1360 cycles by turns, ten seconds in all. Each begins with a
; rising edge, and one more ends the last.

        !source "c64.inc"
left    = $10                   ; pairs of pulses
done    = $12
LOW     = $05                   ; the processor port, with the motor on
HIGH    = $0d

!macro half_wave .level, .next_cycles {
.wait   lda cia1 + interrupts
        lsr
        bcc .wait
        +set $01, .level
        +set_word cia1 + timer_a, .next_cycles - 1
}

        * = $c000
        +set done, 0
        +set_word left, 5000 + 255      ; the high byte counts down to zero
        +set_word cia1 + timer_a, 320 - 1
        +set $01, LOW
        +set cia1 + control_a, $11
pair    +half_wave HIGH, 320
        +half_wave LOW, 680
        +half_wave HIGH, 680
        +half_wave LOW, 320
        lda left
        bne count
        dec left + 1
count   dec left
        lda left + 1
        bne pair
        +half_wave HIGH, 320
        inc done
        jmp *
