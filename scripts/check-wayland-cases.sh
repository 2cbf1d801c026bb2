# The cases of check-wayland.sh (sourced by it: its helpers and variables are in scope).

# Starts the saver with the given arguments; its log is $ROOT/saver.log.
start_saver() {
    run_as_bg "$ROOT/bin/vandrel" "$@" >"$ROOT/saver.log" 2>&1
    SAVER_PID=$LAST_PID
}

# The exit status of the saver, once it has ended, into STATUS.
saver_status() {
    wait "$SAVER_PID"
    STATUS=$?
}

# --fullscreen through SDL's Wayland driver (SDL_VIDEODRIVER chooses it over the layer
# shell): a pointer parked mid-screen is not a move; a 30 px move or a key closes it.
check_fullscreen() {
    start_sway 1 "output HEADLESS-1 resolution 1024x768"
    start_pointer
    pointer park 512 384 1024 768
    for ending in move key; do
        SDL_VIDEODRIVER=wayland start_saver --fullscreen
        sleep 10
        if ! kill -0 "$SAVER_PID" 2>/dev/null; then
            saver_status
            fail "--fullscreen ended by itself with a still pointer (status $STATUS)"
            cat "$ROOT/saver.log"
            continue
        fi
        say "--fullscreen still running after 10 s with the pointer parked in the middle"
        if [ $ending = move ]; then pointer move 30 0; else run_as wtype -s 500 -k space; fi
        if ended_within "$SAVER_PID" 50; then
            saver_status
            [ "$STATUS" -eq 0 ] || fail "--fullscreen ended with status $STATUS after a $ending"
            say "--fullscreen closed $ENDED_AFTER/10 s after a $ending (status $STATUS)"
        else
            fail "--fullscreen still running 5 s after a $ending"
            kill "$SAVER_PID"
            saver_status
        fi
        [ $ending = move ] && pointer move -30 0
    done
}

# The share of the screenshot's pixels that are foot's background colour.
share_of_colour() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info: 2>/dev/null
}

check_layer_shell() {
    start_sway 2 "output HEADLESS-1 resolution 1024x768 position 0 0" \
        "output HEADLESS-2 resolution 1600x1200 scale 2 position 1024 0" \
        "default_border none"
    start_pointer
    pointer park 512 384 1824 768
    # (the layout: 1024x768 beside 800x600 logical pixels)
    # A terminal in a loud colour, to show that the saver covers windows.
    run_as_bg foot --override=colors.background=ff00ff --override=colors.alpha=1.0 sleep 60 >/dev/null 2>&1
    FOOT_PID=$LAST_PID
    sleep 1.5
    run_as grim -o HEADLESS-1 "$SHOTS/before.png"
    start_saver --layer-shell --seed 7
    sleep 3
    if ! kill -0 "$SAVER_PID" 2>/dev/null; then
        saver_status
        fail "--layer-shell ended by itself (status $STATUS)"
        cat "$ROOT/saver.log"
        kill $FOOT_PID 2>/dev/null
        return
    fi
    run_as grim -o HEADLESS-1 "$SHOTS/output1.png"
    run_as grim -o HEADLESS-2 "$SHOTS/output2.png"
    [ -n "${VANDREL_KEEP_SHOTS:-}" ] && cp "$SHOTS"/before.png "$SHOTS"/output1.png "$SHOTS"/output2.png "$VANDREL_KEEP_SHOTS"/
    check_shots
    pointer move 2 2
    kill -0 "$SAVER_PID" 2>/dev/null || fail "--layer-shell ended on a 2 px nudge"
    run_as wtype -s 500 -k a
    if ended_within "$SAVER_PID" 50; then
        saver_status
        [ "$STATUS" -eq 0 ] || fail "--layer-shell ended with status $STATUS after a key"
        say "--layer-shell closed $ENDED_AFTER/10 s after a key (status $STATUS)"
    else
        fail "--layer-shell still running 5 s after a key"
        kill "$SAVER_PID"
        saver_status
    fi
    check_seam
    check_desktop_copy
    # A stop signal ends it at once and quietly, by that signal after its teardown (as
    # the window's saver ends): the shell sees 128 + 15.
    start_saver --layer-shell
    sleep 2
    kill -TERM "$SAVER_PID"
    ended_within "$SAVER_PID" 50 || fail "--layer-shell still running 5 s after SIGTERM"
    saver_status
    [ "$STATUS" -eq 143 ] || fail "--layer-shell ended with status $STATUS on SIGTERM, not by the signal"
    [ -s "$ROOT/saver.log" ] && grep -v "starting from black" "$ROOT/saver.log" && fail "--layer-shell said more on SIGTERM"
    say "--layer-shell ended on SIGTERM by the signal (status $STATUS)"
    kill $FOOT_PID 2>/dev/null
}

# With the user's leave ([Wayland] Show Desktop=1) the saver starts from a copy of the
# output, so the terminal shows under the people; without it (above) it starts from black.
check_desktop_copy() {
    printf '[Vandrel Screensaver]\nSound Effects=0\n[Wayland]\nShow Desktop=1\n' >"$ROOT/home/.config/vandrel/settings.ini"
    start_saver --layer-shell --seed 7
    sleep 3
    run_as grim -o HEADLESS-1 "$SHOTS/copied.png"
    [ -n "${VANDREL_KEEP_SHOTS:-}" ] && cp "$SHOTS/copied.png" "$VANDREL_KEEP_SHOTS"/
    shown=$(share_of_colour "$SHOTS/copied.png" '#ff00ff')
    say "terminal colour on output 1 with the desktop allowed: $shown"
    awk -v s="$shown" 'BEGIN { exit !(s > 0.5) }' || fail "the allowed desktop copy does not show ($shown)"
    grep -q "starting from black" "$ROOT/saver.log" && fail "said it starts from black with the copy allowed"
    run_as wtype -s 500 -k a
    ended_within "$SAVER_PID" 50 || { fail "the saver over the copied desktop did not close on a key"; kill "$SAVER_PID"; }
    saver_status
}

# Each output shows a scene of its own size (the second at scale 2: an 800x600 scene in
# 2x2 blocks), and nothing of the terminal under it.
check_shots() {
    size1=$(identify -format '%wx%h' "$SHOTS/output1.png")
    size2=$(identify -format '%wx%h' "$SHOTS/output2.png")
    [ "$size1" = 1024x768 ] || fail "output 1 is $size1, not 1024x768"
    [ "$size2" = 1600x1200 ] || fail "output 2 is $size2, not 1600x1200"
    convert "$SHOTS/output2.png" -sample 50% "$ROOT/scene2.png"
    convert "$ROOT/scene2.png" -sample 200% "$ROOT/blocks2.png"
    blocky=$(compare -metric AE "$SHOTS/output2.png" "$ROOT/blocks2.png" null: 2>&1)
    say "output 2 at scale 2: $blocky pixels differ from its 2x2 blocks"
    [ "$blocky" = 0 ] || fail "output 2 is not drawn in 2x2 blocks ($blocky pixels off)"
    before=$(share_of_colour "$SHOTS/before.png" '#ff00ff')
    after=$(share_of_colour "$SHOTS/output1.png" '#ff00ff')
    say "terminal colour on output 1: $before of the screen before the saver, $after with it"
    awk -v b="$before" 'BEGIN { exit !(b > 0.3) }' || fail "the terminal did not show before the saver ($before)"
    awk -v a="$after" 'BEGIN { exit !(a < 0.001) }' || fail "the terminal shows through the saver ($after)"
    # Sprites on black: each output has coloured pixels, and the two pictures differ.
    for n in 1 2; do
        lit=$(convert "$SHOTS/output$n.png" -fill white +opaque black -fill black -opaque black -format '%[fx:mean]' info:)
        say "output $n: $lit of its pixels drawn"
        awk -v l="$lit" 'BEGIN { exit !(l > 0.001 && l < 0.5) }' || fail "output $n shows no scene ($lit drawn)"
    done
    convert "$SHOTS/output1.png" -crop 800x600+0+0 +repage "$ROOT/crop1.png"
    differ=$(compare -metric AE "$ROOT/crop1.png" "$ROOT/scene2.png" null: 2>&1)
    say "the outputs' top-left 800x600 differ in $differ pixels"
    awk -v d="$differ" 'BEGIN { exit !(d > 1000) }' || fail "both outputs show the same picture"
}

# The pointer parked 1 px left of the seam between the outputs (x 1023 of 1824 logical
# pixels): a 3 px nudge onto the next output is measured in the layout and keeps the
# saver; 27 px more (30 from where it was parked) ends it.
check_seam() {
    pointer park 1023 300 1824 768
    start_saver --layer-shell --seed 7
    sleep 3
    if ! kill -0 "$SAVER_PID" 2>/dev/null; then
        saver_status
        fail "--layer-shell ended by itself with the pointer at the seam (status $STATUS)"
        return
    fi
    pointer move 3 0
    sleep 1
    if ! kill -0 "$SAVER_PID" 2>/dev/null; then
        saver_status
        fail "--layer-shell ended on a 3 px nudge across the seam between the outputs"
        return
    fi
    run_as grim "$SHOTS/seam.png"
    [ -n "${VANDREL_KEEP_SHOTS:-}" ] && cp "$SHOTS/seam.png" "$VANDREL_KEEP_SHOTS"/
    say "--layer-shell still running after a 3 px nudge across the seam"
    pointer move 27 0
    if ended_within "$SAVER_PID" 50; then
        saver_status
        [ "$STATUS" -eq 0 ] || fail "--layer-shell ended with status $STATUS after a move across the seam"
        say "--layer-shell closed $ENDED_AFTER/10 s after a 30 px move across the seam (status $STATUS)"
    else
        fail "--layer-shell still running 5 s after a 30 px move across the seam"
        kill "$SAVER_PID"
        saver_status
    fi
}
