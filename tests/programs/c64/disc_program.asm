; The start of a long file on a disc; the test appends the rest. Once running, it has the firmware of
; drive_rom.asm write one of the file's last pages to a sector, and turns the border green.

        !cpu 6502

SECOND          = $FF93
CIOUT           = $FFA8
UNLISTEN        = $FFAE
LISTEN          = $FFB1
BORDER          = $D020

PAGE            = $3800
TRACK           = 33
SECTOR          = 16

        * = $0801
        !word +, 10
        !byte $9E               ; SYS
        !text "2061", 0
+       !word 0

        lda #8
        jsr LISTEN
        lda #$62
        jsr SECOND
        lda #TRACK
        jsr send
        lda #SECTOR
        jsr send
-       ldx cursor
        lda PAGE,x
        jsr send
        inc cursor
        bne -
        jsr mend_buffer
        jsr UNLISTEN
        lda #5
        sta BORDER
        jmp *

send    jsr mend_buffer
        jmp CIOUT

; The free firmware holds a byte back in one place, but sends it from another.
mend_buffer
        ldx $95
        stx $A4
        rts

cursor  !byte 0
