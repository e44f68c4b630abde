; Times the same run of reads, from line 100 into line 106, once a frame.

        !source "c64.inc"
result  = $02                   ; what is left of $FFFF

        * = $c000
frame   +await_frame
        +await_line 100
        +delay 20
        +set cia1 + control_a, $11
        +delay 6 * 63 - 6
        +set cia1 + control_a, $00
        +delay 4
        lda cia1 + timer_a
        sta result
        lda cia1 + timer_a + 1
        sta result + 1
        jmp frame
