// 二択 answers 1 or 0; 三択 also 2 for cancel.  Unreadable answers are asked again.
「続けますか」と二択。それと言う。
「続けますか」と二択。それと言う。
「続けますか」と二択。それと言う。
「保存しますか」と三択。それと言う。
「保存しますか」と三択。それと言う。
「保存しますか」と三択。それと言う。
// At the end of input 二択 is no and 三択 cancel.
「続けますか」と二択。それと言う。
「保存しますか」と三択。それと言う。
