; Keeps the upper and lower borders open, and the side borders on sixteen lines from line 30 on.
; Sprite 3 stands there, taking five cycles from each.

        !source "c64.inc"

        * = $c000
        +set sprite_y + 2 * 3, 30
        +set sprite_enable, %00001000
frame   +set control_y, $1b
        +await_line 249         ; past the end of 24 rows, and before that of 25
        +set control_y, $13
        +await_frame

        +lock_to_line 30
        lda #$00
        ldy #$08
        ldx #16
        +delay 45
line    sta control_x           ; 38 columns in cycle 56, between the two places where the border starts
        sty control_x
        +delay 45
        dex
        bne line
        jmp frame
