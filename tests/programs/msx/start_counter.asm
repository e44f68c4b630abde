; The first bank of a cartridge with the ASCII 8K mapper and SRAM. It counts its starts in the SRAM's
; first byte, which is 0FFh before the first.

        org 4000h
        db "AB"
        dw init
        ds 12

init:   di
        in a,(0A8h)             ; the cartridge's slot in the third page as well
        and 0CFh
        or 10h
        out (0A8h),a
        ld a,80h
        ld (7000h),a
        ld hl,8000h
        inc (hl)
stop:   jr stop
