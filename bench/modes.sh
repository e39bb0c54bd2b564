# The sweep and view modes the measuring scripts run, as "name|keys" entries of the array modes. Model Ip (the
# start-up entry lets the one-second start-up pause go by first); H selects the time per division and two steps
# of Right give 20 ms/div, the first fast time base; three Downs select the hold time and Page Up takes it to 0.
fast='1H<Right><Right><Down><Down><Down><PgUp>'
modes=(
  "start-up settings (100 ms/div, hold 30 ms)|1<wait 1000>"
  "20 ms/div, hold 0|$fast"
  "20 ms/div, hold 0, trigger slope +|1H<Right><Right><Down><Down><Right><Down><PgUp>"
  "DSP X2|${fast}P"
  "DSP X4|${fast}PP"
  "DSP X8|${fast}PPP"
  "DSP X16|${fast}PPPP"
  "Sweep X2|${fast}X"
  "Sweep X5|${fast}XX"
  "spectrum|${fast}F"
  "spectrum, averaging|${fast}B"
)

# The modes of the window's targets (bench/window.sh): the start-up settings, the display paused (nothing moves
# but the clock), and hold 0 on the fastest time base (250 us/div, eight steps of Right) in the signal view, DSP
# X16 and the spectrum, and on 20 ms/div with 300 divisions (setup menu item 5; its edit line holds the 10
# divisions, which two Backspaces take away).
fastest='1H<Right><Right><Right><Right><Right><Right><Right><Right><Down><Down><Down><PgUp>'
windowModes=(
  "start-up settings (100 ms/div, hold 30 ms)|1<wait 1000>"
  "paused (space)|1<wait 1000> "
  "250 us/div, hold 0|$fastest"
  "250 us/div, hold 0, DSP X16|${fastest}PPPP"
  "250 us/div, hold 0, spectrum|${fastest}F"
  "300 divisions, 20 ms/div, hold 0|1M5<Bksp><Bksp>300<Enter>0<wait 1000>H<Right><Right><Down><Down><Down><PgUp>"
)
