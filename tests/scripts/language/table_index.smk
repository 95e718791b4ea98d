' Index assignment grows a table; rows and cells count from 0.
表#2=「x」。
表#0を言う。
「[{表#1}]」と言う。
表#2を言う。
A=「1,2\n3,4」。
A#0#1=9。
A#0を言う。
A#1を言う。
A#1#0を言う。
