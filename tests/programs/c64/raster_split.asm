; Raster interrupts change the border's colour on given lines, one of them beyond 255.

        !source "c64.inc"
split   = $02

        * = $c000
        +set_word irq_vector, handler
        ldx #0
        jsr aim
        +set irq_mask, 1
        cli
        jmp *

handler ldx split
        lda colours,x
        sta border
        inx
        txa
        and #3
        tax
        jsr aim
        inc irq_flags           ; its first write acknowledges
        rti

aim     stx split
        lda lines,x
        sta raster
        lda modes,x
        sta control_y
        rts

lines   !byte 0, 40, 130, <270
modes   !byte $1b, $1b, $1b, $9b
colours !byte 6, 2, 5, 7
