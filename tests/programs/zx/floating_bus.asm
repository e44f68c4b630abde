; Finds the beam as games without a raster interrupt do: it reads the port BC until the ULA is seen
; to fetch the attribute E, and then makes the border red for a few lines.
; The loop takes an odd number of T-states, so that it meets every phase of the fetches.

ULA     equ 0xFE
RED     equ 2

        org 0x8000

watch:  in a,(c)                ; 12
        cp e                    ; 4
        jr z,found              ; 7
        jp watch                ; 10

found:  ld a,RED
        out (ULA),a
        ld a,150
hold:   dec a
        jr nz,hold
        out (ULA),a
        jr watch
