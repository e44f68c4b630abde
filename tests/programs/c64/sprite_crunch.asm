; Sprite 0 is tall and starts on line 30. It is made short again in the cycle CYCLE of line 31.

        !source "c64.inc"

        * = $c000
        +set sprite_y, 30
frame   +await_frame
        +set sprite_enable, 1
        +set sprite_tall, 1
        +lock_to_line 30
        lda #0
        +delay 63 - 5 + CYCLE - 7
        sta sprite_tall
        +await_line 200
        +set sprite_enable, 0   ; or it would start again on line 286
        jmp frame
