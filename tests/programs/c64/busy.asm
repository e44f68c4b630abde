; A frame as busy as a game's: scrolling multicolour text, four bands of eight sprites under raster
; interrupts, a running timer and three filtered voices, played on the extra SIDs at $D420 and $D440 as
; well when they are fitted (without them those addresses repeat the first). It starts from a BASIC line.

        !source "c64.inc"
band    = $02
clock   = $03
screen  = $0400
colours = $d800
sid     = $d400

        * = $0801
        !word last_line, 10
        !byte $9e               ; SYS
        !text "2061", 0
last_line
        !word 0

        sei
        +set $01, $35
        +set cia1 + interrupts, $7f
        lda cia1 + interrupts
        +set cia1 + control_a, $11

        ldx #0
fill    txa
        !for page, 0, 3 {
            sta screen + page * 256,x
            sta colours + page * 256,x
        }
        !for page, 0, 7 {
            asl
            adc #$5b
            sta $2000 + page * 256,x
        }
        inx
        bne fill

        ldx #7
point   txa
        ora #$80                ; the characters serve as shapes too
        sta screen + $3f8,x
        sta $d027,x
        dex
        bpl point
        ldx #24
sound   lda voices,x
        sta sid,x
        sta sid + $20,x
        sta sid + $40,x
        dex
        bpl sound

        +set bases, $18
        +set control_y, $1b
        +set sprite_enable, $ff
        +set $d01c, $0f         ; multicolour
        +set $d01d, $33         ; wide
        +set band, 0
        +set raster, 45
        +set_word irq_vector, handler
        +set irq_mask, 1
        cli

scroll  inc clock
        lda clock
        and #7
        ora #$18
        sta control_x
        ldx #0
shift   !for part, 0, 3 {
            lda screen + part * 250 + 1,x
            sta screen + part * 250,x
        }
        inx
        cpx #249
        bne shift
        lda clock
        !for part, 1, 4 { sta screen + part * 250 - 1 }
        jmp scroll

handler pha
        txa
        pha
        ldx band
        stx border
        lda lines,x
        clc
        adc #5
        !for n, 0, 7 { sta sprite_y + 2 * n }
        lda clock
        sta sid + 1
        sta sid + $16
        !for n, 0, 7 {
            adc #29
            sta sprite_x + 2 * n
        }
        inx
        txa
        and #3
        sta band
        tax
        lda lines,x
        sta raster
        inc irq_flags
        pla
        tax
        pla
        rti

lines   !byte 45, 95, 145, 195
voices  !byte $45, $1d, $00, $08, $21, $09, $f0
        !byte $00, $11, $00, $06, $41, $09, $f0
        !byte $00, $30, $00, $08, $81, $09, $80
        !byte $00, $60, $83, $1f
