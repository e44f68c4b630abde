; The drive's half of pairs.asm: bytes two bits at a time over CLK and DATA, timed to the cycle, as fast
; loaders move them once their code is in the drive. It runs from the drive's RAM, with interrupts off.
;   $0300 sends:    lets DATA go when it is ready, waits for the C64 to pull CLK, then puts out four
;                   pairs, 8 cycles apart, and pulls DATA again while it makes the next byte ready.
;   $0303 receives: pulls DATA for 8 or 9 cycles, then reads the port READ_AT cycles after that write
;                   and every 8 cycles after it, until it has taken `pages` pages (0 for 256) and set
;                   `done`.
; The bytes are the low byte of their number EOR its high byte.

        !cpu 6502

        !ifndef READ_AT { READ_AT = 15 }

BUS             = $1800
BUS_DIRECTION   = $1802
DATA_OUT        = $02
CLOCK_OUT       = $08
ATN_ANSWER      = $10
DATA_IN         = $01
CLOCK_IN        = $04

count           = $10           ; two bytes: how many have gone
errors          = $12           ; two bytes: how many came in wrong
done            = $14
pages           = $15
value           = $16
pair_1          = $17
pair_2          = $18
pair_3          = $19
read_0          = $1A           ; as the port showed them
read_1          = $1B
read_2          = $1C
read_3          = $1D
port            = $1E           ; two bytes: BUS, for the reads through the pointer

        * = $0300
        jmp send
        jmp receive

setup   sei
        lda #0
        sta BUS
        sta count
        sta count + 1
        sta done
        sta errors
        sta errors + 1
        lda #DATA_OUT | CLOCK_OUT | ATN_ANSWER
        sta BUS_DIRECTION
        rts

; ---- To the C64

        !zone send
; The C64 reads the line levels, high as 1, into bits 7 (DATA) and 6 (CLK), and shifts each pair down
; past the next, EORing the port into it; its own outputs turn the lowest pair over.
send    jsr setup
.next   lda count
        eor count + 1
        eor #%00000011
        sta value
        and #3
        tax
        lda pulls,x
        pha
        lda value
        lsr
        lsr
        sta value
        and #3
        tax
        lda pulls,x
        sta pair_1
        lda value
        lsr
        lsr
        sta value
        and #3
        tax
        lda pulls,x
        sta pair_2
        lda value
        lsr
        lsr
        tax
        lda pulls,x
        sta pair_3
        inc count
        bne +
        inc count + 1
+       ldx #0
        stx BUS                 ; ready
        ldy #0
        pla

; A look every 7 cycles, which sees the C64's call up to 7 cycles after it has reached the drive.
; The first pair goes out through an absolute store and the rest through an indexed one, which writes in
; its fifth cycle rather than its fourth, so each write must fall in its own cycle of its instruction.
.wait   ldx BUS
        beq .wait
        !if >.wait != >* { !error "The look crosses a page" }
        sta BUS                 ; 6 cycles after the read that saw the call
        lda pair_1
        sta BUS,y
        lda pair_2
        sta BUS,y
        lda pair_3
        sta BUS,y
        lda #DATA_OUT
        nop
        sta BUS                 ; 8 cycles for the last pair too, then busy
        jmp .next

; A pair's value, DATA's level in bit 1 and CLK's in bit 0, as the outputs that pull the low ones.
pulls   !byte DATA_OUT | CLOCK_OUT, DATA_OUT, CLOCK_OUT, 0

; ---- From the C64

; The C64 looks every 7 of its cycles, so the look that sees the call comes up to 7 x 1.01497 us after the
; call has reached it; it writes its first pair 6 of its cycles later and the rest 8 apart. With a round
; trip r of the lines, the drive's read of the last pair, READ_AT + 24 us after the call, finds it only if
; READ_AT >= r + 37 x 1.01497 - 24 = r + 13.55, and its read of the first, at READ_AT, finds the second not
; yet there only if READ_AT < r + 14 x 1.01497 = r + 14.21. The window is narrower than a cycle, and for a
; round trip of one C64 cycle it holds 15 alone.
        !zone receive
receive jsr setup
        ldy #12                 ; while the C64 gets ready
--      ldx #0
-       dex
        bne -
        dey
        bne --
        lda #<BUS
        sta port
        lda #>BUS
        sta port + 1
        ldy #0

; 5 cycles more for each step of the low bits, so the call meets every phase of the C64's look.
.next   lda count
        and #7
        tax
        inx
-       dex
        bne -

        lda #DATA_OUT
        sta BUS                 ; the call, in cycle S
        lda #0
        !if READ_AT & 1 { bit $00 } else { nop }
        sta BUS                 ; S + 8 or S + 9, and it outlasts a look of the C64's
        !fill (READ_AT - 12 - (READ_AT & 1)) / 2, $ea
        lda BUS                 ; S + READ_AT, then every 8 cycles
        sta read_0
        lda (port),y            ; which reads in its fifth cycle, the absolute load in its fourth
        sta read_1
        lda (port),y
        sta read_2
        lda (port),y
        sta read_3

        ldx read_3
        lda pair,x
        asl
        asl
        ldx read_2
        ora pair,x
        asl
        asl
        ldx read_1
        ora pair,x
        asl
        asl
        ldx read_0
        ora pair,x
        sta value
        lda count
        eor count + 1
        cmp value
        beq +
        inc errors
        bne +
        inc errors + 1
+       inc count
        bne +
        inc count + 1
        lda count + 1
        cmp pages
        bne +
        inc done
-       jmp -

+       ldx #20                 ; while the C64 makes its next byte ready
-       dex
        bne -
        jmp .next

; What the port shows, where the C64 pulls CLK for bit 1 and DATA for bit 0; $FF for what it never shows.
pair    !byte 0, 1, $FF, $FF, 2, 3, $FF, $FF
