<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ControlSheet</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Tension</source>
        <translation>Натяжение</translation>
    </message>
    <message>
        <source>Add port</source>
        <translation>Добавить порт</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Порты</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Аварии</translation>
    </message>
    <message>
        <source>A very long tab caption</source>
        <translation>Очень длинная надпись вкладки</translation>
    </message>
    <message>
        <source> t</source>
        <translation> т</translation>
    </message>
    <message>
        <source>Alarm limits</source>
        <translation>Пределы аварий</translation>
    </message>
    <message>
        <source>Maximum tension, t</source>
        <translation>Максимальное натяжение, т</translation>
    </message>
    <message>
        <source>Delete the port?</source>
        <translation>Удалить порт?</translation>
    </message>
</context>
<context>
    <name>SampleScreen</name>
    <message>
        <source>Demo</source>
        <translation>Демо</translation>
    </message>
    <message>
        <source>Ports</source>
        <translation>Порты</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Аварии</translation>
    </message>
    <message>
        <source>Tension</source>
        <translation>Натяжение</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>Alarm limits</source>
        <translation>Пределы аварий</translation>
    </message>
    <message>
        <source>Maximum tension, t</source>
        <translation>Максимальное натяжение, т</translation>
    </message>
    <message>
        <source>Length difference, m</source>
        <translation>Разница длин, м</translation>
    </message>
    <message>
        <source>Tank full scale</source>
        <translation>Шкала танка</translation>
    </message>
    <message>
        <source> t</source>
        <translation> т</translation>
    </message>
    <message>
        <source>Alarm sound</source>
        <translation>Звук аварии</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>Network port</source>
        <translation>Сетевой порт</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Add port</source>
        <translation>Добавить порт</translation>
    </message>
    <message>
        <source>Port 1250 m</source>
        <translation>Левый 1250 м</translation>
    </message>
    <message>
        <source>Starboard 1248 m</source>
        <translation>Правый 1248 м</translation>
    </message>
    <message>
        <source>Delete the port?</source>
        <translation>Удалить порт?</translation>
    </message>
    <message>
        <source>The port "GPS" and its settings are removed.</source>
        <translation>Порт «GPS» и его настройки будут удалены.</translation>
    </message>
</context>
</TS>
