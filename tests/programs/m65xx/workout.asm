; A CRC-32, a sort and a prime sieve that between them use every addressing mode.
; It keeps within 2 KB of RAM and a ROM at $E000, so the drive's processor can run it too.

pointer = $10
number  = $14
swapped = $16
vector  = $18
crc     = $20                   ; four bytes, the lowest first
sieve   = $0200
data    = $03c0                 ; 256 bytes that straddle a page
primes  = $0500

        * = $e000
        jmp main
finish  jmp finish

main    jsr checksum
        jsr sort
        jsr find_primes
        lda #<finish
        sta vector
        lda #>finish
        sta vector + 1
        jmp (vector)

checksum
        lda #<data
        sta pointer
        lda #>data
        sta pointer + 1
        ldx #$ff
        ldy #3
-       stx crc,y
        dey
        bpl -
        iny
.byte   lda (pointer),y
        eor crc
        sta crc
        tya
        pha
        ldy #8
.bit    ldx #2
        lsr crc + 3
-       ror crc,x
        dex
        bpl -
        bcc +
        ldx #3
-       lda crc,x
        eor polynomial,x
        sta crc,x
        dex
        bpl -
+       dey
        bne .bit
        pla
        tay
        iny
        bne .byte
        ldy #3                  ; the result is the complement
-       ldx crc,y
        txa
        eor #$ff
        sta crc,y
        dey
        bpl -
        rts

polynomial
        !32 $edb88320

; A bubble sort. Each exchange shifts a 1 into the top of `swapped`.
sort    ldy #0
        sty swapped
-       lda data + 1,y
        cmp (pointer),y
        bcs +
        ldx data,y
        sta (pointer),y
        txa
        sta data + 1,y
        sec
        ror swapped
+       iny
        cpy #255
        bne -
        bit swapped
        bmi sort
        rts

; Lists the primes below 256, and a zero after them.
find_primes
        lda #0
        tax
-       sta sieve,x
        inx
        bne -
        sta pointer + 2
        lda #>primes
        sta pointer + 3
        lda #1
        asl
        sta number
.try    ldy number
        ldx sieve,y
        bne .next
        tya
        ldx #2
        sta (pointer,x)
        inc pointer,x
-       tax
        dec sieve,x
        clc
        adc number
        bcc -
.next   inc number
        bne .try
        lda #0
        ldx #2
        sta (pointer,x)
        rts
