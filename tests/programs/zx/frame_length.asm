; Counts the passes of a loop of 16 T-states in DE, and notes the count at every interrupt.
; In:  HL = where the loop is to run.
; Out: a word for each interrupt from COUNTS on. Each interrupt takes 96 T-states from the loop.

COUNTS  equ 0x9000
VECTOR  equ 0xBEFF

        org 0x8000

        ld sp,VECTOR
        ld de,interrupt
        ld (VECTOR),de
        ld a,high VECTOR
        ld i,a
        im 2
        ld ix,COUNTS

        push hl
        ex de,hl
        ld hl,loop
        ld bc,interrupt-loop
        ldir
        pop hl
        or a                    ; no carry from here on
        ei
        jp (hl)

loop:   inc de                  ; 6
        inc bc                  ; 6
        jp (hl)                 ; 4

interrupt:                      ; 19 to get here
        ld (ix+0),e             ; 19
        ld (ix+1),d             ; 19
        inc ix                  ; 10
        inc ix                  ; 10
        ret c                   ; 5, never taken
        ei                      ; 4
        ret                     ; 10
