; Just enough of a KERNAL for the traps: each routine has the instruction that its trap expects, where it
; expects it. After the memory test it copies its input to the screen.

        !source "c64.inc"
tested      = $c1               ; a pointer
pages       = $02               ; how many the test has looked at
pauses      = $03               ; how many waits for a key have ended
key_count   = $c6
key_buffer  = $0277
input_hook  = $0324
screen      = $0400

        * = $e000
reset   ldx #$ff
        txs
        +set $01, $17           ; the motor is on
        +set $00, $2f
        +set_word input_hook, read_key
        +set key_count, 0
        sta pages
        sta pauses
        jsr test_memory
        ldy #0
echo    sec
        jsr chrin
        bcs *
        sta screen,y
        iny
        bne echo

read_key
        lda key_count
        beq read_key
        dec key_count
        lda key_buffer
        pha
        ldx #0
shift   lda key_buffer + 1,x
        sta key_buffer,x
        inx
        cpx #9
        bne shift
        pla
        clc
        rts

        * = $e194
        rts

; Waits for a key of the bottom row.
        * = $e4e2
pause   ldy #$ff
        iny
        beq pause
        inc pauses
        rts

; LOAD from tape, which never finds anything.
        * = $f539
load    jsr *+3
        jmp *

; Waits for PLAY.
        * = $f82e
sense   lda #$10
        bit $01
        bne sense
        rts

        * = $f8d0
        clc
        rts

; Reads a byte of each page from $04 to $9f.
        * = $fd64
test_memory
        +set_word tested, $0400
        ldy #0
next    lda (tested),y
        !if next != $fd6e { !error "The memory test has moved" }
        inc pages
        inc tested + 1
        lda tested + 1
        cmp #$a0
        bne next
        rts

        * = $ffcf
chrin   jmp (input_hook)

        * = $fffa
        !word reset, reset, reset
