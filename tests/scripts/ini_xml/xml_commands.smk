※ Reading and changing a small document held in a variable.
文書=『<?xml version="1.0" encoding="Shift_JIS"?>
<本棚>
  <本 番号="1"><題>坊っちゃん</題><著者>漱石</著者></本>
  <本 番号="2"><題>表ソ能</題></本>
</本棚>』
文書の『本棚\本\題』をXMLテキストデータ取得。
それを言う。
文書の『本棚\本』をXML属性データ取得。
それを言う。
文書の『本棚\本\著者』に『夏目漱石』をXMLテキストデータ設定。
文書=それ。
文書から『本棚\本』のXML切り出し。
それを言う。
文書をXMLパス形式で取得。
それを言う。
※ A document without a declaration is HTML: names fold to lower case.
『<P>一<BR>二</P>』の『p』に『class=x』をXML属性データ設定。
それを言う。
