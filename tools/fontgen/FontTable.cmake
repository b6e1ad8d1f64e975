# Font file names the game opens, each with "fontconfig pattern|family it must resolve to"
# candidates. The files keep their real format; only the name is the game's.
set(TESSRA_FONT_NAMES StoneSansITC-Bold.otf A-OTF-ShinGoPr5-DeBold.otf RoGSanSrfStd-Bd.otf)
# Latin texts and all numbers. A condensed cut: the layouts leave little room after a label's
# anchor (the star counters on the mode buttons end close to the button's edge).
set(TESSRA_FONT_StoneSansITC-Bold.otf "DejaVu Sans:style=Condensed Bold|DejaVu Sans Condensed"
    "DejaVu Sans:bold|DejaVu Sans")
# Japanese popup texts: a proportional gothic reads best with mixed Latin and kana.
set(TESSRA_FONT_A-OTF-ShinGoPr5-DeBold.otf "IPAPGothic|IPAPGothic" "IPAGothic|IPAGothic")
# Numbers and the ball count of the second ball game (needs U+2716 for its "✖" label).
set(TESSRA_FONT_RoGSanSrfStd-Bd.otf "DejaVu Sans:bold|DejaVu Sans")
