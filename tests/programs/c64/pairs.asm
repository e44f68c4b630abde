; The C64's half of a transfer two bits at a time over CLK and DATA, with pairs_drive.asm in the drive.
;   $C000 receives: waits for DATA to be let go, pulls CLK to call the drive, then reads the port
;                   READ_AT cycles after that write and every 8 cycles after it.
;   $C003 sends:    waits for the drive to pull DATA, then writes four pairs, 8 cycles apart.
; Either counts the bytes up to `pages` pages (0 for 256) and then sets `done`; the bytes are the low byte
; of their number EOR its high byte. Interrupts are off and the screen is blank, so no cycle is stolen.
;
; The drive looks every 7 of its cycles, so the look that sees the call comes up to 7 us after the call has
; reached it; it puts out its first pair 6 of its cycles later, the next ones 8 apart and its busy signal 8
; after the last. A C64 cycle is 1.01497 us and the drive's 1 us, and the lines take a time of their own
; there and back. The read at W + 14 + 8i finds pair i if that round trip is at most
; 14 x 1.01497 - 6 - 7 = 1.21 us, and not yet what the drive puts out next if it is longer than the drive's
; gain by then, at most 38 x 0.01497 = 0.57 us. With any round trip in between, such as ours of one C64
; cycle, no other READ_AT reads every byte right.

        !source "c64.inc"

        !ifndef READ_AT { READ_AT = 14 }

count           = $02           ; two bytes: how many have gone
errors          = $04           ; two bytes: how many came in wrong
done            = $06
pages           = $07
value           = $08
pair_3          = $09

RELEASED        = $03           ; the VIC-II's first bank, and none of ATN, CLK and DATA pulled
PULL_CLOCK      = $10
PULL_DATA       = $20

; The call must outlast a look of the drive's, and the read must follow the release by 4 cycles or more.
        !if READ_AT & 1 { CALL = 9 } else { CALL = 8 }

        * = $c000
        jmp receive
        jmp send

setup   lda #0
        sta control_y
        sta sprite_enable
        sta count
        sta count + 1
        sta errors
        sta errors + 1
        sta done
        lda #$3F
        sta cia2 + direction_a
        lda #RELEASED
        sta cia2
        ldx #0                  ; while the drive gets ready
-       dex
        bne -
        rts

; The bytes are done when the page count has come round to `pages`.
!macro next_byte .loop {
        inc count
        bne +
        inc count + 1
        lda count + 1
        cmp pages
        beq ++
+       jmp .loop
++      inc done
-       jmp -
}

; ---- From the drive

        !zone receive
receive jsr setup

.next   bit cia2                ; until the drive has the byte ready and lets DATA go
        bpl .next

; 5 cycles more for each step of the low bits, so the call meets every phase of the drive's look.
        lda count
        and #7
        tax
        inx
-       dex
        bne -

        lda #RELEASED | PULL_CLOCK
        sta cia2                ; the call, in cycle W
        +delay CALL - 6
        lda #RELEASED
        sta cia2                ; W + CALL
        +delay READ_AT - CALL - 4
        lda cia2                ; W + READ_AT, then every 8 cycles
        lsr
        lsr
        eor cia2
        lsr
        lsr
        eor cia2
        lsr
        lsr
        eor cia2

        sta value
        lda count
        eor count + 1
        cmp value
        beq +
        inc errors
        bne +
        inc errors + 1
+       +next_byte .next

; ---- To the drive

        !zone send
send    jsr setup
.next   lda count
        eor count + 1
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
        pha
        lda value
        lsr
        lsr
        sta value
        and #3
        tax
        ldy pulls,x
        lda value
        lsr
        lsr
        tax
        lda pulls,x
        sta pair_3
        pla
        tax
        pla

.look   bit cia2                ; a look every 7 cycles, until DATA is low
        bmi .look
        !if >.look != >* { !error "The look crosses a page" }
        sta cia2                ; 6 cycles after the look that saw the call
        nop
        nop
        stx cia2
        nop
        nop
        sty cia2
        lda+2 pair_3
        sta cia2
        lda #RELEASED
        nop
        sta cia2                ; 8 cycles for the last pair too
        +next_byte .next

; A pair's value, as the lines to pull: CLK for bit 1 and DATA for bit 0.
pulls   !byte RELEASED, RELEASED | PULL_DATA, RELEASED | PULL_CLOCK, RELEASED | PULL_CLOCK | PULL_DATA
