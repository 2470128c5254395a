<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>main</name>
    <message>
        <source>Korvel KORV ver.: </source>
        <translation>Корвел КОРВ версия: </translation>
    </message>
    <message>
        <source>, build date: </source>
        <translation>, дата сборки: </translation>
    </message>
</context>
<context>
    <name>TensionDevice</name>
    <message>
        <source>No data available</source>
        <translation>Нет данных от БК</translation>
    </message>
</context>
</TS>
