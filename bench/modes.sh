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
