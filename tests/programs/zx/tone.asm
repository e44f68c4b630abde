; A square wave of 3512 T-states: writes D and E to the port BC by turns.

        org 0x8000

wave:   out (c),d               ; 12
        ld a,d                  ; 4
        ld d,e                  ; 4
        ld e,a                  ; 4
        ld a,107                ; 7
wait:   dec a                   ; 4
        jr nz,wait              ; 12, at last 7
        nop                     ; 4
        nop                     ; 4
        jp wave                 ; 10
