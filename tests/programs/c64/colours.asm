; A program file that shows what happens to it in the border: red once it runs, green after RESTORE.
; It keeps a page in each of three banks of an REU, and RESTORE gives yellow if all of them come back.

        !source "c64.inc"
reu_command = $df01
reu_c64     = $df02
reu_address = $df04
reu_bank    = $df06
reu_length  = $df07
STASH       = $90
FETCH       = $91
page        = $c000
nmi_hook    = $0318

        * = $0801
        !word last_line, 10
        !byte $9e               ; SYS
        !text "2061", 0
last_line
        !word 0

        +set_word nmi_hook, restore
        ldx #2
stash   ldy #0
fill    jsr pattern
        sta page,y
        iny
        bne fill
        lda #STASH
        jsr transfer
        dex
        bpl stash
        +set border, 2
        jmp *

restore ldx #2
fetch   lda #FETCH
        jsr transfer
        ldy #0
check   jsr pattern
        cmp page,y
        bne differs
        iny
        bne check
        dex
        bpl fetch
        +set border, 7
        jmp *
differs +set border, 5
        jmp *

; The byte for offset Y of bank X.
pattern tya
        eor masks,x
        rts
masks   !byte $11, $5a, $c3

; Does the command in A between the page and bank X.
transfer
        pha
        +set_word reu_c64, page
        +set_word reu_address, $1234
        +set_word reu_length, 256
        stx reu_bank
        pla
        sta reu_command
        rts
