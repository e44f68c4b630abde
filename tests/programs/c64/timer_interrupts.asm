; CIA #1's timer B interrupts after ten of timer A's periods of 1000 cycles. CIA #2's timer A fires one
; shot, which is an NMI. Each handler counts its calls and keeps the flags that it found.

        !source "c64.inc"
irqs      = $02
irq_cause = $03
nmis      = $04
nmi_cause = $05

        * = $c000
        +set irqs, 0
        sta nmis
        +set_word irq_vector, irq
        +set_word nmi_vector, nmi
        +set_word cia1 + timer_a, 999
        +set_word cia1 + timer_b, 10
        +set cia1 + interrupts, $82
        +set cia1 + control_b, $41
        +set cia1 + control_a, $01
        +set_word cia2 + timer_a, 5000
        +set cia2 + interrupts, $81
        +set cia2 + control_a, $09
        cli
        jmp *

irq     inc irqs
        lda cia1 + interrupts
        sta irq_cause
        rti

nmi     pha
        inc nmis
        lda cia2 + interrupts
        sta nmi_cause
        pla
        rti
