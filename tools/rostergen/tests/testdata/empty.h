//
// DO NOT MODIFY THIS FILE! It is auto-generated from empty.party
//
// If you want to modify this file set COMPETITIVE_PARTY_SYNTAX to FALSE
// in include/config/general.h and remove this notice.
// Use sed -i '/^#line/d' '<stdout>' to remove #line markers.
//

#line 1 "empty.party"

