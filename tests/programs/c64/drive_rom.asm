; A small firmware for the 1541. It speaks the standard serial protocol as device 8:
;   channel 0 sends the file named when it was opened ("*" ends a name early);
;   channel 2 takes a track, a sector and 256 bytes, and writes them.
; The disc is worked by jobs, which run in the timer's interrupt. A test may post one itself.

        !cpu 6502

BUS             = $1800
BUS_HANDSHAKE   = $1801
BUS_DIRECTION   = $1802
BUS_TIMER_HIGH  = $1805
BUS_CONTROL     = $180C
BUS_FLAGS       = $180D
BUS_ENABLED     = $180E
DATA_IN         = $01
DATA_OUT        = $02
CLOCK_IN        = $04
CLOCK_OUT       = $08
ATN_ANSWER      = $10
JUMPERS         = $60

DISC            = $1C00
HEAD            = $1C01
DISC_DIRECTION  = $1C02
HEAD_DIRECTION  = $1C03
DISC_TIMER      = $1C04
DISC_CONTROL    = $1C0C
DISC_FLAGS      = $1C0D
DISC_ENABLED    = $1C0E
STEPPER         = $03
MOTOR           = $04
LIGHT           = $10
READING         = $EE           ; both with the byte-ready line on
WRITING         = $CE

FLAG_ATN        = $02
FLAG_TIMER      = $40

JOB_READ        = $80
JOB_WRITE       = $90           ; and verify
JOB_BUMP        = $C0
JOB_FORMAT      = $F0           ; one track, every sector filled from the buffer
DONE            = 1
NO_HEADER       = 2
NO_SYNC         = 3
BAD_DATA        = 5
BAD_VERIFY      = 7
PROTECTED       = 8

job             = $00           ; its result replaces it
track           = $01
sector          = $02           ; for a format, how many
id              = $03           ; two bytes: read from the disc, or given to a format
light_changes   = $05
light           = $06
head_track      = $07
job_stack       = $08
tries           = $09
from            = $0A
to              = $0C
groups          = $0E
bits            = $0F
code            = $10
nibbles         = $11
half            = $12
count           = $13
atn_pending     = $14
under_atn       = $15
listening       = $16
talking         = $17
channel         = $18
serial_byte     = $19
serial_bits     = $1A
last_byte       = $1B
name_length     = $1C
cursor          = $1D
device          = $1E
header          = $20           ; 8 bytes
coded_header    = $28           ; 10 bytes

name            = $0200
block           = $02FF         ; the mark, the buffer, the checksum and two zeros
buffer          = $0300
coded           = $0500         ; 325 bytes
coded_headers   = $0700

!macro next_byte {
        bvc *
        clv
}

!macro point .pointer, .address {
        lda #<.address
        sta .pointer
        lda #>.address
        sta .pointer + 1
}

        * = $C000

; ---- Start-up

reset   sei
        cld
        ldx #$FF
        txs
        lda #DATA_OUT | CLOCK_OUT | ATN_ANSWER
        sta BUS_DIRECTION

        ; Counts every byte of the zero page through all its values, which takes nearly a second.
        ldx #0
.test   lda #0
        sta $00,x
        tay
-       inc $00,x
        nop
        iny
        bne -
        lda $00,x
        bne *
        inx
        bne .test

        lda BUS
        and #JUMPERS
        asl
        rol
        rol
        rol
        ora #8
        sta device
        lda #1
        sta BUS_CONTROL
        lda #$80 | FLAG_ATN
        sta BUS_FLAGS
        sta BUS_ENABLED

        lda #$6F
        sta DISC_DIRECTION
        lda #READING
        sta DISC_CONTROL
        lda DISC
        and #LIGHT
        sta light
        lda #$3A                ; every 15 ms
        sta DISC_TIMER + 1
        lda #$80 | FLAG_TIMER
        sta DISC_FLAGS
        sta DISC_ENABLED

idle    ldx #$FF
        txs
        lda #0
        sta BUS
        cli
-       lda atn_pending
        beq -
        jmp attention

interrupt
        pha
        txa
        pha
        tya
        pha
        lda BUS_FLAGS
        and #FLAG_ATN
        beq +
        sta atn_pending
        lda BUS_HANDSHAKE
+       lda DISC_FLAGS
        asl
        bpl +
        jsr controller
+       pla
        tay
        pla
        tax
        pla
        rti

        !source "drive_bus.inc"
        !source "drive_jobs.inc"

        * = $FFFA
        !word reset, reset, interrupt
