function EnterMap() {}
