; Waits for 26 * BC - 5 T-states, then makes the border red, green and black, 18 T-states apart.
; The first change reaches the port 15 T-states after the wait.

        org 0x8000

wait:   dec bc                  ; 6
        ld a,b                  ; 4
        or c                    ; 4
        jr nz,wait              ; 12, at last 7

        ld a,2                  ; 7
        out (0xFE),a            ; 11, of which 8 are over when the port is written
        ld a,4
        out (0xFE),a
        ld a,0
        out (0xFE),a
        jr $
