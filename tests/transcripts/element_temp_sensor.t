The commands of an enclosure temperature sensor, /cN/eM/tempK and
/eM/tempK. Controller c0 (family 8) has the SES enclosures e0 (sensors in
every state), e3 (whose elements ignore every control, so identify is not
supported there) and e5 (whose status page cannot be read and whose
controls fail); controller c1 (family 6) has the SAF-TE enclosure /e0.

  $ cp "$FIXTURES/elements/host.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ . "$TESTDIR/batch.sh"

The SES row: the status word, which a threshold flag replaces (with several
flags the last one tested wins: 0x0C gives OVER-WARNING, 0x09
UNDER-WARNING), the temperature in Celsius and Fahrenheit (-7 gives 20F:
the division truncates toward zero; a reading of -1 counts as no reading)
and the identify indication. A sensor that is not installed has no
temperature. The nine sensors are shown at one prompt, each
table whole.

  $ kv_shown "/c0/e0/temp"{0..8}" show"
  [/c0/e0/temp0 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp0         OK             25C(77F)        Off             
  
  [/c0/e0/temp1 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp1         OK             -7C(20F)        Off             
  
  [/c0/e0/temp2 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp2         OK             -               Off             
  
  [/c0/e0/temp3 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp3         NOT-INSTALLED  -               Off             
  
  [/c0/e0/temp4 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp4         OVER-WARNING   40C(104F)       Off             
  
  [/c0/e0/temp5 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp5         UNDER-WARNING  30C(86F)        Off             
  
  [/c0/e0/temp6 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp6         OK             0C(32F)         Off             
  
  [/c0/e0/temp7 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp7         CRITICAL       55C(131F)       Off             
  
  [/c0/e0/temp8 show]
  
  TempSensor    Status         Temperature     Identify 
  --------------------------------------------------------
  temp8         UNKNOWN        35C(95F)        Off             
  

Word errors: a missing or bad word after "show" or "set" is 126, any other
command word 127 (the commands run at one prompt).

  $ kv_words /c0/e0/temp0 "" "foo" "identify" "show foo" "show identify foo" "set" "set foo" "set identify=" "set identify=maybe"
  []
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [foo]
  Error: (CLI:127) Specified enclosure temperature sensor does not exist.
  
  [identify]
  Error: (CLI:127) Specified enclosure temperature sensor does not exist.
  
  [show foo]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [show identify foo]
  /c0/e0/temp0 Identify status = Off
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set foo]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set identify=]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set identify=maybe]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  

Help ends the command, after "show" as after "set". The help after "show
identify" runs alone, for its status (the command succeeds); the other two
at one prompt.

  $ kv_batch "/c0/e0/temp0 help" "/c0/e0/temp0 set help foo"
  $ cat batch/1
  
    /cx/ex/tempx show
    /cx/ex/tempx show identify
  
  
  $ "$KV_CLI" /c0/e0/temp0 show identify help identify
  /c0/e0/temp0 Identify status = Off
  
    /cx/ex/tempx show
    /cx/ex/tempx show identify
  
  
  $ cat batch/2
  
    /cx/ex/tempx set identify
  
  

Identify: set and read back; where the enclosure does not carry the change
out, N/A and the "not supported" line, without a change. The commands run
at one prompt, each output under "[command]" with its empty lines.

  $ kv_shown "/c0/e0/temp0 set identify=on" "/c0/e0/temp0 show identify" "/c0/e3/temp0 show identify" "/c0/e3/temp0 set identify=on"
  [/c0/e0/temp0 set identify=on]
  Setting Temp Sensor Identify on /c0/e0/temp0 to [on] ... Done.
  
  
  [/c0/e0/temp0 show identify]
  /c0/e0/temp0 Identify status = On
  
  [/c0/e3/temp0 show identify]
  /c0/e3/temp0 Identify status = N/A
  
  [/c0/e3/temp0 set identify=on]
  Temp Sensor Identify is not supported.
  
  

A sensor whose status cannot be read ends the command with the library's
error before any of the table is printed; its identify line shows "-",
and a failed identify change leaves the progress line open.

  $ "$KV_CLI" /c0/e5/temp0 show
  (0x03:0x0204): Drive timeout
  
  
  [1]
  $ "$KV_CLI" /c0/e5/temp0 show identify
  /c0/e5/temp0 Identify status = -
  
  $ "$KV_CLI" /c0/e5/temp0 set identify=on
  Setting Temp Sensor Identify on /c0/e5/temp0 to [on] ... (0x03:0x0204): Drive timeout
  
  
  [1]

The SAF-TE table has the name and temperature only, and there is no
identify word and no set help.

  $ "$KV_CLI" /e0/temp0 show
  
  TempSensor       Temperature 
  ------------------------------
  temp0            25C(77F)   
  
  $ kv_words /e0/temp0 "show identify" "set identify=on" "set help" "show help" "help"
  [show identify]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set identify=on]
  Error: (CLI:126) Invalid temperature sensor command syntax.
  
  [set help]
  Error: (CLI:013) Invalid argument in help command.
  
  [show help]
  
    /ex/tempx show
  
  
  [help]
  
    /ex/tempx show
  
  
