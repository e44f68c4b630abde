; Holds the note A on the first voice, as a sawtooth at full volume.

        !source "c64.inc"

sid     = $d400

        * = $0801
        !word +, 10
        !byte $9e               ; SYS
        !text "2061", 0
+       !word 0

        +set sid + 24, $0f      ; volume
        +set_word sid, $1d45    ; frequency
        +set_word sid + 5, $f000 ; the quickest envelope, and the highest sustain
        +set sid + 4, $21       ; sawtooth and gate
        jmp *
