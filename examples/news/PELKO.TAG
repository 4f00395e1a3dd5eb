; Tag-phrases for Pelko: one saying per line.
; Lines that begin with a semicolon are comments; blank lines are skipped.
; With formatting on, "~" starts a new row ("~1" centred, "~2" right)
; and "^" at the start of a word is a blank of indentation.

I came, I saw, I signed.
Backups are for people who plan to make mistakes. So, everyone.
There are 10 kinds of people: those who read binary and those who do not.
My other computer is a pocket calculator.
Eschew obfuscation.
The early bird gets the worm, but the second mouse gets the cheese.
If at first you do not succeed, call it version 1.0.
Roses are red, ~violets are blue, ~^^this rhyme is short ~^^and so is my queue.
~1Keep calm ~1and ~1carry a spare cable.
Time flies like an arrow; fruit flies like a banana.
I would tell you a UDP joke, but you might not get it.
A clean desk is a sign of a full drawer.
Experience is what you get when you did not get what you wanted.

; Short ones
Less is more.
Tea first.
Onwards!
Carpe diem, carpe noctem.
So it goes.

; Longer ones
The nice thing about standards is that there are so many of them to choose from, and next year there will be a new one.
A journey of a thousand miles begins with a single step, and usually a missing sock somewhere around mile three.
Never underestimate the bandwidth of a station wagon full of floppy disks hurtling down the highway.
Any sufficiently advanced bug is indistinguishable from a feature, at least until the customer calls.

Walls have ears. Doors have keys. Keyboards have both, plus function keys.
Press any key to continue, or any other key to quit.
The light at the end of the tunnel has been switched off to save energy.
Why do today what you can put in a to-do list?
Ctrl, Alt and Delete: the three wise keys.
I am not lazy; I am in energy-saving mode.
Today is the tomorrow you worried about yesterday.
Reading the manual is the last resort, which is why it works.
Where there is a will, there is a relative.
Coffee: because decaf is just brown water with ambition.
A penny saved is a penny not yet lost behind the sofa.
Old programmers never die; they just lose their registers.
To err is human; to blame it on the computer is even more so.
Behind every great reply is a sig that took longer to pick.
Silence is golden, duct tape is silver.
Measure twice, cut once, then look for the glue.
Nothing is impossible for the one who does not have to do it.
^^^Indented thoughts run deeper.
First ~2things ~1first, ~0second things after.
Do not count the days; make the days count.
It works on my machine.
Friends help you move. Real friends help you move a tape drive.
Life is short: read the footnotes first.

; In other scripts and with emoji: the files are UTF-8
Tout passe, tout casse, tout lasse — même les sigs.
Cicha woda brzegi rwie.
Тише едешь — дальше будешь.
七転び八起き。
Γνῶθι σεαυτόν.
Coffee first ☕, then the reply 🙂
~1Ça va? ~1Ça va très bien, merci.
