; Reads the keyboard's eight rows over and over.

        !source "c64.inc"
rows    = $10

        * = $c000
        +set cia1 + direction_a, $ff
scan    ldx #7
        lda #$7f
row     sta cia1 + port_a
        ldy cia1 + port_b
        sty rows,x
        sec
        ror
        dex
        bpl row
        bmi scan
