// A negative part of a colour is an argument error naming the command.
RGB(0,-1,0)を言う。
